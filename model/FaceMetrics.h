#pragma once
// Constants of the four face size classes.

namespace velix::model {

struct TFaceMetrics {
  int HeaderHeight;
  int PinBoxWidth;
  int PinBoxHeight;
  int PinFontSize;  // points
};

inline const TFaceMetrics& FaceMetrics(int sizeClass) {
  static const TFaceMetrics table[4] = {{10, 12, 12, 6}, {8, 10, 10, 4}, {8, 8, 8, 4}, {6, 8, 8, 3}};
  return table[(sizeClass >= 1 && sizeClass <= 4 ? sizeClass : 1) - 1];
}

}  // namespace velix::model
