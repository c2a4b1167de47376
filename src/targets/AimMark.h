#pragma once
// The live aim mark: a 31 x 31 picture of a ring of radius 15 with a cross and a small inner
// ring, one colouring per shooter. It is drawn with exclusive-or, so its background is black
// (leaves the face as it is) and a second drawing at the same place removes it.
#include <QImage>

namespace qorw {

constexpr int kAimMarkSize = 31;

// shooter 0 or 1.
const QImage& AimMarkPicture(int shooter);

}  // namespace qorw
