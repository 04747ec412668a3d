/*
 * Maps an object kind to its drawing depth bias; any other kind gets zero.
 */
#include "rules/BoardObject.h"

namespace {
const float Biases[] = {0.0f, 6.0f, 6.8f, 0.0f, 30.0f};
}  // namespace

float depthBias(int kind) { return kind >= Conveyor && kind <= Truck ? Biases[kind] : 0.0f; }
