#pragma once

namespace platform {

// Makes the layout's font faces resolve here: registers a Tahoma file found outside
// fontconfig's folders and maps the YaHei face to an installed CJK face. Missing fonts
// are not an error; Qt then falls back to its default face.
void RegisterLayoutFonts();

} // namespace platform
