// Where the gate and switch pictures of a board hide one another on screen.
#pragma once

#include <vector>

#include "rules/LevelFile.h"

// A gate or switch code at its own cell (a lower gate code already moved one row down).
struct PlacedCode {
    TileCode code;
    int column = 0;
    int row = 0;
};

// Pixels of one picture that a picture drawn later covers.
struct HiddenPicture {
    int column = 0;
    int row = 0;
    int byColumn = 0;
    int byRow = 0;
    int pixels = 0;
};

// More covered pixels than this make a gate or switch hard to read. Pieces
// that join along a belt (a switch feeding a gate or another switch) cover
// each other's rims by up to 90 pixels without hiding anything that matters;
// two gates a cell apart cover hundreds.
const int HiddenPixelLimit = 100;

// Every gate or switch of which a gate or switch drawn after it covers more
// than HiddenPixelLimit shown pixels with other colours on the 320x240
// screen, with the pictures read from media/ and placed and ordered as the
// game scene draws them.
// Gates count with their front and back pictures, switches with the curves of
// both settings. False when a picture cannot be read.
bool findHiddenPictures(const std::vector<PlacedCode>& codes, std::vector<HiddenPicture>& hidden);

// Where a truck bay's truck stands when parked: the bay's direction and the
// truck's home cell.
struct ParkedTruck {
    int direction = 0;
    int column = 0;
    int row = 0;
};

// Pixels of a gate's or switch's picture that a parked truck covers, of all
// the picture shows on screen (a switch with the curve the truck covers most).
struct PictureUnderTruck {
    int column = 0;
    int row = 0;
    int truckColumn = 0;
    int truckRow = 0;
    int pixels = 0;
    int shown = 0;
};

// Every gate or switch of which a parked truck, drawn after it, covers any
// pixel. False when a picture cannot be read.
bool findPicturesUnderTrucks(const std::vector<PlacedCode>& codes, const std::vector<ParkedTruck>& trucks,
                             std::vector<PictureUnderTruck>& under);

// Every gate or switch whose picture reaches the screen's outermost row or
// column of pixels (or beyond): a picture flush against the edge reads as cut
// off. False when a picture cannot be read.
bool findPicturesAtScreenEdge(const std::vector<PlacedCode>& codes, std::vector<PlacedCode>& atEdge);
