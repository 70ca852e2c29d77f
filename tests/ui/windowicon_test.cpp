#include "ui/windowicon.h"

#include <gtest/gtest.h>

namespace {

// The installed icons and the window icon are the small grid enlarged: every source pixel must
// become a whole square of the same colour, with nothing shifted or blended at the edges.
TEST(PixelArtTest, EnlargedIconRepeatsEachPixelAsASquare)
{
    const QImage base = ui::iconImage();
    for (int factor : {1, 2, 3, 4}) {
        SCOPED_TRACE(factor);
        const QImage scaled = ui::iconImage(factor);
        ASSERT_EQ(scaled.size(), base.size() * factor);
        ASSERT_EQ(scaled.format(), base.format());
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                ASSERT_EQ(scaled.pixel(x, y), base.pixel(x / factor, y / factor)) << x << "," << y;
    }
}

} // namespace
