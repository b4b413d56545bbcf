#pragma once

// Something that keeps surfaces of the renderer, which has it drop them before the renderer goes:
// a surface draws through the renderer that made it.
class SurfaceHolder {
public:
    virtual ~SurfaceHolder() = default;
    // Destroys every surface it holds.
    virtual void releaseSurfaces() = 0;
};
