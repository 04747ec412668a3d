// A placement of an image on the screen: the image's origin point goes to the position.
#pragma once

#include "Rect.h"
#include "Vector2f.h"

namespace tovi {

class Image;

class Sprite {
public:
    Sprite() : image(nullptr) {}
    explicit Sprite(Image* image_) : image(image_) {}
    Sprite(const Sprite&) = default;
    Sprite& operator=(const Sprite&) = default;
    virtual ~Sprite() = default;

    void setImage(Image* image_) { image = image_; }
    Image* getImage() const { return image; }

    void setPosition(float x, float y) { position = Vector2f(x, y); }
    void setPosition(const Vector2f& p) { position = Vector2f(p.x, p.y); }
    Vector2f& getPosition() { return position; }
    const Vector2f& getPosition() const { return position; }

    void setOrigin(float x, float y) { origin = Vector2f(x, y); }
    Vector2f& getOrigin() { return origin; }
    const Vector2f& getOrigin() const { return origin; }

    // The pixels the picture covers when drawn: its top-left corner at
    // position - origin, each truncated toward zero; empty without a picture.
    Rect getBounds() const;

private:
    Vector2f position;
    Vector2f origin;
    Image* image;
};

}  // namespace tovi
