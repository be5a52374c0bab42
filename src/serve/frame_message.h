#pragma once

#include <string>

#include "display/display_list.h"
#include "skin_files.h"

// The message that carries one frame's display list to the pages, as JSON:
//   {"type":"frame","skin":N,"width":W,"height":H,"color":"#rrggbb","items":[ITEM...]}
// where N counts the times the skin was loaded again after a save (its
// images may have changed under the same URLs).
// An image item:
//   {"kind":"button","name":"a","image":"/skin/a.png","place":[x,y,w,h],
//    "clip":[x,y,w,h],"visible":true}
// where the image is drawn scaled to place's size and only clip shows ("image"
// is null when the file is not served). A counter item instead of "image":
//   "text":"A: 3","font":"Arial","size":12,"color":"#rrggbb","ascent":11
// with the text's baseline `ascent` pixels below place's top. Rectangles are
// background pixels.
namespace ostrel::serve {

// Writes the message into `out`, replacing what it held; its storage is
// reused so a stream of frames does not allocate.
void writeFrameMessage(const display::DisplayList& list, const SkinFiles& files, std::string& out);

}  // namespace ostrel::serve
