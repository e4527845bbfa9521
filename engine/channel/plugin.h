#pragma once

namespace tandiq::channel {

// A native plug-in owned by its registrar; destroyed when the registrar goes away.
class Plugin {
public:
    virtual ~Plugin() = default;
};

}  // namespace tandiq::channel
