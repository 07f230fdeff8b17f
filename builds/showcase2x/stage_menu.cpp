// showcase2x: the stage menu's rows (title, stage number), in the order the menu lists them.
#include "scenes/stage_menu_scene.h"

namespace vk {

namespace {
constexpr StageMenuRow kRows[] = {
    {u"STUNNEL LOOP 2X SIZE", 1},
    {u"TEST STAGE 2X SIZE", 0},
    {u"NESTLED LOOP 2X SIZE", 2},
};
static_assert(rowTitlesShowAsWritten(kRows), "a row title uses a character its face cannot show");
}  // namespace

const StageMenuTable STAGE_MENU = {kRows, static_cast<int>(sizeof(kRows) / sizeof(kRows[0]))};

}  // namespace vk
