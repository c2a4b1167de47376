#pragma once
// A shot's aim trace drawn over a face, in four colours: the approach before the last second,
// the last second, the last 0.2 s and the follow-through. QtGui only: the review window and the
// printed analysis page draw it alike.
#include <QColor>
#include <cstdint>

#include "engine/ShotTrace.h"

class QPainter;

namespace qorw {

class TargetFace;

enum class TracePart { approach, lastSecond, lastMoment, followThrough };

TracePart PartOfTrace(int32_t tMs);
QColor TraceColour(TracePart part);
// The Russian name of a part, for legends and accessible descriptions.
const char* TracePartName(TracePart part);

// Draws the samples up to upToMs through painter, in the pixels of face (already drawn there);
// a segment takes the colour of its later sample and is not drawn next to a gap.
void DrawShotTrace(QPainter& painter, const TargetFace& face, const ShotTrace& trace, int32_t upToMs, double penWidth);

}  // namespace qorw
