// A notice drawn over every scene: why the stage file being played cannot be built again
// ("FILE:LINE: what"), shown until the file builds. The program font has capitals, digits and a
// few marks only, so the text is shown in capitals, the path by its file name, and characters the
// font lacks as spaces.
#pragma once

#include <string>
#include <vector>

namespace vk {

inline constexpr int STAGE_NOTICE_FACE = 0;
inline constexpr int STAGE_NOTICE_LINE_LENGTH = 28;  // face 0 glyphs are up to 40 pixels wide

// Sets the notice ("" removes it).
void setStageNotice(const std::string& text);
// The lines as drawn (empty without a notice).
const std::vector<std::u16string>& stageNoticeLines();

// Queues the notice's lines in the front layer, untinted (the scene manager, after each tick).
void queueStageNotice();

}  // namespace vk
