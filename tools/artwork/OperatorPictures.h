#pragma once
// Pictures of the meter, lamp and operator windows and the time plot's window icon, for the
// program's own picture library KXPICT: each window's background at its client size, the lamp
// colours, the slider's knob, the button's two states, the knob's dial, and 32 x 32 icons.
#include <QImage>
#include <QString>
#include <vector>

namespace velix::artwork {

std::vector<QString> OperatorPictureNames();
QImage OperatorPicture(const QString& name);

}  // namespace velix::artwork
