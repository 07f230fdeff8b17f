// showcase4x: the stage menu's rows (title, stage number), in the order the menu lists them.
#include "scenes/stage_menu_scene.h"

namespace vk {

namespace {
constexpr StageMenuRow kRows[] = {
    {u"OPEN STAGE 4X SIZE", 0},
    {u"MULTI BRIDGE STAGE 4X SIZE", 1},
};
static_assert(rowTitlesShowAsWritten(kRows), "a row title uses a character its face cannot show");
}  // namespace

const StageMenuTable STAGE_MENU = {kRows, static_cast<int>(sizeof(kRows) / sizeof(kRows[0]))};

}  // namespace vk
