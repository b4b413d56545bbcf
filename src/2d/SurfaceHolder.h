#pragma once

// Something that keeps surfaces of the renderer: the renderer drops them before it goes and may
// have them rebuilt after a display switch.
class SurfaceHolder {
public:
    virtual ~SurfaceHolder() = default;
    // Destroys every surface it holds.
    virtual void releaseSurfaces() = 0;
    // Makes its surfaces again.
    virtual void load() = 0;
};
