#pragma once
// The numbered pictures of the animation plug-in's standard bitmap library (ANXBMPLIB): the
// valve symbols 657-664 (120 x 27; 3/2 valve 657-660 and 5/2 valve 661-664, each normally
// closed off/on, then normally open off/on) and the frames of the predefined animations at
// their animation's size, frames of one animation differing. The ground is white, and the
// bottom left pixel, which the elements take as transparent colour, is always ground.
#include <QImage>
#include <vector>

namespace velix::artwork {

std::vector<int> AnxLibraryNumbers();
QImage AnxLibraryPicture(int number);

}  // namespace velix::artwork
