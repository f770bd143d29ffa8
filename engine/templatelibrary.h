// The template library: complete grids carried in the executable and written out as zuvo.ini,
// through which every new game reads its template.
#pragma once

#include <QString>

namespace kalvo {

QString TemplateFileName(); // zuvo.ini in the program folder

// Writes the embedded library over zuvo.ini. Throws PlatformError when the file cannot be written.
void WriteTemplateFile();
// Deletes zuvo.ini if it is there; a failure is not reported.
void DeleteTemplateFile();
// "bianhao" of section "game", 0 when missing or no integer. 0 while TemplateFile was never created.
int ReadTemplateCount();
// The 81 digits of template k, or the empty text when there is no such key.
QString ReadTemplate(int k);

} // namespace kalvo
