// Review renders: a contact sheet of every picture and mock-ups of every screen as the game composes them.
#pragma once

#include <string>

#include "MediaSet.h"

// Writes the review PNGs into folder; false with a reason when one cannot be written.
bool writeSheets(const MediaSet& media, const std::string& folder, std::string& why);
