#include "appearance/gradientsettings.h"

namespace kalvo {

void ReadGradientSettings() {}

} // namespace kalvo
