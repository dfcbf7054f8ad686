#pragma once
// What a notice line tells the player: one cause, one text (NoticeText). Any part of the game that
// has to tell the player something in passing adds its cause here.

namespace game {

enum class Notice {
  NoVideo,         // a video button was pressed with no video to show
  CannotSaveHere,  // the browser refused to store the progress (storage full, blocked or failing)
  CannotSave,      // the preference store cannot be written (full disk, read-only folder)
};
const char* NoticeText(Notice cause);

}  // namespace game
