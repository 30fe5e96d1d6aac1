#pragma once
// The animation plug-in's own knob picture (100 x 80): the rotary knob element draws it centred
// in its rectangle and its pointer over it. The plug-in core is free of Qt, so the picture
// reaches it as a generated include of 16-colour pixel rows (see AnxKnobInclude).
#include <QImage>
#include <QString>

namespace velix::artwork {

QImage AnxKnobPicture();
// The picture as C++ source: a table of the colours used and 80 rows of one letter per pixel.
QString AnxKnobInclude(const QImage& picture);

}  // namespace velix::artwork
