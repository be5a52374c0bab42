#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "skin/skin.h"

// The files of the current skin that the browser source may send.
namespace ostrel::serve {

inline constexpr const char* SKIN_URL_PREFIX = "/skin/";

class SkinFiles final {
public:
    SkinFiles() = default;
    // Every image of `skin` (all backgrounds and elements) whose file lies
    // in the skin's folder; images named outside it are not served.
    explicit SkinFiles(const skin::Skin& skin);
    // The same for a skin loaded again after a save, the `revision`th time:
    // pages fetch its images anew instead of keeping those they have.
    SkinFiles(const skin::Skin& skin, int revision);

    int revision() const { return revision_; }

    // The URL path ("/skin/..." percent-encoded) of an image by its full
    // path; null for an image that is not served.
    const std::string* urlFor(const std::string& image_path) const;

    // The file to send for a request path ("/skin/...", still
    // percent-encoded): absent unless the path names one of the skin's
    // images without "..", and that file, with every link in its path
    // followed, still lies inside the skin's folder.
    std::optional<std::string> fileFor(const std::string& url_path) const;

private:
    void add(const std::string& image_path);

    std::string dir_;
    int revision_ = 0;
    std::unordered_map<std::string, std::string> url_by_image_;
    std::unordered_map<std::string, std::string> image_by_relative_path_;
};

}  // namespace ostrel::serve
