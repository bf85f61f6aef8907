#pragma once

namespace engine {

// A second graphics context in the share group of the game's own, for the
// thread that uploads textures (TextureLoader) while the game thread goes on
// with its frame. The platform makes it on the game thread, next to its
// context; the upload thread makes it current on itself and lets go of it
// before it ends.
class UploadContext {
public:
    virtual ~UploadContext() = default;
    // On the upload thread. False when the context cannot be current there:
    // uploads then stay on the game thread.
    virtual bool MakeCurrent() = 0;
    // On the upload thread, as it ends.
    virtual void Release() = 0;
};

}  // namespace engine
