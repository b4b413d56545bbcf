#pragma once
#include "2d/Renderer.h"
#include "2d/Surface.h"
#include "2d/SurfaceHolder.h"
#include "base/Rect.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bitmap;

// One ".bmp" picture cut into rectangles, with one surface per distinct rectangle; rectangles
// that show the same pixels (the repeated frames of an animation) share one surface too.
// Registered with the Renderer for its whole life, which drops the surfaces when it goes (a
// switch between window and full screen keeps them): fetch them through frameSurface each time
// you draw.
class Image : public SurfaceHolder {
public:
    Image();
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
    const std::string& fileName() const { return fileName_; }

    // Appends a frame showing the rectangle; equal rectangles share one entry (and surface).
    void addRect(const Rect& rect);
    // Reads the picture (Bitmap::load) and makes the surface (or none) of every rectangle; a
    // picture that does not load gives no surfaces, nor does a rectangle wholly outside it.
    void load();
    // Destroys every surface; name, rectangles and frames stay.
    void releaseSurfaces() override;
    void reload();

    std::size_t frameCount() const { return frames_.size(); }
    std::size_t rectCount() const { return rects_.size(); }
    // The surfaces made, each once however many rectangles show it.
    std::size_t surfaceCount() const { return surfaces_.size(); }
    // The surface of frame i, or none (no such frame, not loaded, or not creatable).
    Surface* frameSurface(std::size_t i) const;

private:
    static std::unique_ptr<Surface> createSurface(Renderer& renderer, const Rect& rect, const Bitmap& bitmap);

    std::vector<std::unique_ptr<Surface>> surfaces_;
    // The surface of each rectangle (one of surfaces_, or none), once loaded.
    std::vector<Surface*> rectSurfaces_;
    std::string fileName_;
    std::vector<Rect> rects_;
    std::vector<std::uint32_t> frames_;
    Renderer::ImageToken registration_ = 0;
};
