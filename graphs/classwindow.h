#pragma once

#include "engine/walkdisplay.h"
#include "forms/form.h"
#include "pool/classpool.h"
#include "pool/intake.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

inline constexpr std::string_view kClassCaption = "クラスの結果";

// The class's results together: every pupil's saved results, added from files (the open dialog,
// a drop, the command line) or pasted text, pooled per mode beside what theory expects: the
// pooled frequency chart, the running mean settling into its band with each pupil's own mean
// beside it, and the list of every pupil's results read and every problem. Over the main window,
// as large as the screen or the tab allows it to be seen whole: with room beside the charts the
// list stands there, else under them. The pool belongs to the caller and outlives the window, so
// closing it loses nothing; a page's reload keeps it too.
class ClassWindow : public forms::Form {
public:
    ClassWindow(forms::Runtime& runtime, rw::pool::ClassPool& pool);

    forms::CommandButton* CommandAdd = nullptr;
    forms::CommandButton* CommandPaste = nullptr;
    forms::OptionButton* OptionPlanar = nullptr;
    forms::OptionButton* OptionLinear = nullptr;
    forms::CommandButton* CommandClose = nullptr;
    forms::Line* Line1 = nullptr;
    forms::Label* LabelCount = nullptr;
    forms::Label* LabelMean = nullptr;
    forms::Picture* PictureChart = nullptr;
    forms::Picture* PictureMeans = nullptr;
    forms::List* ListRead = nullptr;

    // Reads the files into the pool, the files in ZIP archives among them, and shows the result
    // once every one is read.
    void addFiles(std::vector<forms::OpenedFile> files);
    // Reads a pasted text into the pool as a source of its own.
    void addText(std::string_view text);

    void chooseFiles();
    void chooseFolder();
    void paste();
    void clear();
    void copyTable();
    void saveTable();

    rw::Mode shownMode() const { return m_mode; }
    // The list of what was read, as it is shown: the sources with something to say first.
    std::vector<forms::ListLine> listLines() const;

protected:
    void windowManagerClose() override { Unload(); }

private:
    void show(rw::Mode mode);
    void refresh();
    void drawChart();
    void drawMeans();
    void drawList();
    void pump(const std::shared_ptr<rw::pool::Intake>& intake);
    void keep();
    void describeChart();
    void refreshMenu();

    rw::pool::ClassPool& m_pool;
    rw::Mode m_mode = rw::Mode::Planar;
    bool m_theoryHidden = false;
    int m_pastes = 0;
    // Batches whose archives are still being inflated; the window's close drops them.
    std::vector<std::shared_ptr<rw::pool::Intake>> m_reading;
    std::vector<forms::MenuEntry*> m_needData;
    forms::MenuEntry* m_clear = nullptr;
};

} // namespace graphs
