#pragma once

// Where a bitmap slider's thumb lies for a position and which position a thumb centre means.
// The track runs from margin left + half the thumb to width - margin right - half the thumb.
// A range without length (maximum not above minimum) or a track without length keeps the
// thumb at the start, at the minimum.
struct SliderGeometry {
    int width = 0;
    int marginLeft = 0;
    int marginRight = 0;
    int thumbWidth = 0;
    int minimum = 0;
    int maximum = 100;

    int TrackLength() const { return width - marginRight - marginLeft - thumbWidth; }
    // The x pixel of the thumb centre for a position.
    int PositionToPixel(int position) const;
    // The position for a thumb centre (not limited to the range).
    int PixelToPosition(int x) const;
    // The thumb centre nearest to x that keeps the thumb on the track.
    int ClampCentre(int x) const;

private:
    bool Measurable() const { return TrackLength() > 0 && maximum > minimum; }
};
