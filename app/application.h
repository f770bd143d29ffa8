// What program entry sets up before the main window exists: the title, the fonts, the translation.
#pragma once

class QApplication;

namespace kalvo {

// The application title; also the caption of every message box and of the error box.
inline constexpr const char* ApplicationTitle = "Kalvo";

void SetUpApplication(QApplication& app);

} // namespace kalvo
