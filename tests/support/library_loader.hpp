// Loads the built library at run time, so a test can call a routine under each exported name.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zoradid::testing {

class LoadedLibrary {
public:
    LoadedLibrary() {
#if defined(_WIN32)
        module_ = LoadLibraryA("Zoradid32.dll");
#else
        module_ = dlopen(ZORADID_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~LoadedLibrary() {
#if defined(_WIN32)
        if (module_) FreeLibrary(module_);
#else
        if (module_) dlclose(module_);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }

    template <class Function>
    Function* find(const std::string& name) const {
#if defined(_WIN32)
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name.c_str())));
#else
        return reinterpret_cast<Function*>(dlsym(module_, name.c_str()));
#endif
    }

private:
#if defined(_WIN32)
    HMODULE module_ = nullptr;
#else
    void* module_ = nullptr;
#endif
};

// The names under which `name` is exported: plain, and decorated on Windows.
inline std::vector<std::string> exported_names(const std::string& name, int bytes) {
#if defined(_WIN32)
    return {name, "_" + name + "@" + std::to_string(bytes)};
#else
    (void)bytes;
    return {name};
#endif
}

}  // namespace zoradid::testing
