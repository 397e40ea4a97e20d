#pragma once

// What a send carries: the program with every setting, or one setting alone.
// Chosen by the button or menu entry that starts the send, and carried by
// the transfer's request from there; the history records it.
enum class SendType { ProgramWithSettings = 0, ClockOnly = 1, BrightnessOnly = 2, WorkingHoursOnly = 3 };
