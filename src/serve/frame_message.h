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
// A line of text (a history row's inputs or its frame count, a readout):
//   {"kind":"text","name":"history","text":"↓+A","font":"Arial","size":12,
//    "color":"#rrggbb","ascent":11,"align":"left","place":[x,y,w,h],
//    "clip":[x,y,w,h],"visible":true}
// drawn as a counter's text, its baseline `ascent` pixels below place's top;
// "align" is "left" (the text starts at place's left edge) or "right" (it
// ends at place's right edge: a history's frame counts). "name" is the
// element's ("history" or the readout's control name). Only clip shows.
// A line through points (a stick's trail):
//   {"kind":"line","name":"stick_x","color":"#rrggbb","width":2,
//    "points":[x0,y0,x1,y1,...],"alphas":[a0,a1,...],"place":[x,y,w,h],
//    "clip":[x,y,w,h],"visible":true}
// where segment i runs from point i to point i+1 with opacity alphas[i]/255
// (oldest first, so faint to opaque), `width` pixels wide with round ends,
// anti-aliased, and nothing shows outside clip. Points are background pixels
// as decimals (up to two places); there is one alpha fewer than points, and
// a line of one point draws nothing.
namespace ostrel::serve {

// Writes the message into `out`, replacing what it held; its storage is
// reused so a stream of frames does not allocate.
void writeFrameMessage(const display::DisplayList& list, const SkinFiles& files, std::string& out);

}  // namespace ostrel::serve
