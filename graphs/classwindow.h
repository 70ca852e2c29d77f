#pragma once

#include "engine/walkdisplay.h"
#include "forms/form.h"
#include "pool/classpool.h"

#include <string>
#include <string_view>
#include <vector>

namespace graphs {

inline constexpr std::string_view kClassCaption = "クラスの結果";

// The class's results together: every pupil's saved results, added from files (the open dialog,
// a drop, the command line) or pasted text, pooled per mode beside what theory expects: the
// pooled frequency chart, the running mean settling into its band with each pupil's own mean
// beside it, and the list of what was read. As wide as the main window and over it, so that a
// page scaled to the main window shows it whole. The pool belongs to the caller and outlives the
// window, so closing it loses nothing.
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
    forms::Picture* PictureList = nullptr;

    // Reads the files into the pool and shows the result.
    void addFiles(std::vector<forms::OpenedFile> files);
    // Reads a pasted text into the pool as a source of its own.
    void addText(std::string_view text);

    void chooseFiles();
    void paste();
    void clear();
    void copyTable();
    void saveTable();

    rw::Mode shownMode() const { return m_mode; }
    // The rows of the list of what was read, as it is drawn.
    std::vector<std::string> listLines() const;

protected:
    void windowManagerClose() override { Unload(); }

private:
    void show(rw::Mode mode);
    void refresh();
    void drawChart();
    void drawMeans();
    void drawList();
    void describeChart();
    void refreshMenu();

    rw::pool::ClassPool& m_pool;
    rw::Mode m_mode = rw::Mode::Planar;
    bool m_theoryHidden = false;
    int m_pastes = 0;
    std::vector<forms::MenuEntry*> m_needData;
};

} // namespace graphs
