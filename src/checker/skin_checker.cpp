#include "skin_checker.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>

#include "control_names.h"
#include "document.h"
#include "skin/grammar.h"

namespace ostrel::checker {

namespace {

using skin::Skin;

// Collects the findings of one document.
class Report final {
public:
    explicit Report(std::string file) : file_(std::move(file)) {}

    void add(const DocumentElement& element, std::string message) {
        findings_.push_back({file_, element.line, element.description(), std::move(message)});
    }
    void addForDocument(std::string message) {
        findings_.push_back({file_, 0, "", std::move(message)});
    }
    std::vector<Finding> take() { return std::move(findings_); }

private:
    std::string file_;
    std::vector<Finding> findings_;
};

// A rectangle in background pixels; sticks include their whole travel.
struct Extent {
    long long left, top, right, bottom;
};

template <class Element>
Extent extentOf(const Element& element) {
    return {element.x, element.y, static_cast<long long>(element.x) + element.width,
            static_cast<long long>(element.y) + element.height};
}

Extent extentOf(const skin::Stick& stick) {
    return {static_cast<long long>(stick.x) - stick.xrange,
            static_cast<long long>(stick.y) - stick.yrange,
            static_cast<long long>(stick.x) + stick.width + stick.xrange,
            static_cast<long long>(stick.y) + stick.height + stick.yrange};
}

bool fitsIn(const Extent& extent, const skin::Background& background) {
    return extent.left >= 0 && extent.top >= 0 && extent.right <= background.width &&
           extent.bottom <= background.height;
}

std::set<std::string> backgroundNames(const Skin& loaded) {
    std::set<std::string> names;
    for (const auto& background : loaded.backgrounds) names.insert(background.name);
    return names;
}

template <class Element>
void checkPlacement(const Skin& loaded, const Element& element, const DocumentElement& source,
                    Report& report) {
    const std::set<std::string> known = backgroundNames(loaded);
    auto checkNames = [&](const skin::NameList& names, const char* attribute) {
        for (const auto& name : names) {
            if (!known.count(name)) {
                report.add(source, std::string(attribute) + " names \"" + name +
                                       "\", which is no background of this skin");
            }
        }
    };
    if (element.targets) checkNames(*element.targets, "target");
    checkNames(element.ignores, "ignore");

    std::set<std::string> reported;  // backgrounds of one name are treated alike
    for (const auto& background : loaded.backgrounds) {
        if (!element.enabled(background.name) || reported.count(background.name)) continue;
        if (!fitsIn(extentOf(element), background)) {
            reported.insert(background.name);
            report.add(source, "reaches outside the background \"" + background.name + "\" (" +
                                   std::to_string(background.width) + "x" +
                                   std::to_string(background.height) + ")");
        }
    }
}

void checkControlName(const Skin& loaded, const DocumentElement& source, Report& report) {
    const common::Console console = loaded.console;
    auto never = [&](const std::string& name) {
        report.add(source, "\"" + name + "\" is never sent by a " +
                               std::string(common::consoleInfo(console).name) +
                               " controller, so this element never moves");
    };
    const std::string& name = source.attribute("name");
    if (source.tag == "button" && !common::isButtonName(console, name)) {
        never(name);
    } else if (source.tag == "rangebutton" && !feedsRangebutton(console, name)) {
        never(name);
    } else if (source.tag == "analog" && !feedsAnalog(console, name)) {
        never(name);
    } else if (source.tag == "stick") {
        for (const char* axis : {"xname", "yname"}) {
            if (!common::isAxisName(console, source.attribute(axis))) never(source.attribute(axis));
        }
    }
}

void checkCounter(const Skin& loaded, const skin::Counter& counter, const DocumentElement& source,
                  Report& report) {
    const bool has_threshold = counter.threshold.has_value();
    if (isStickCounterName(loaded.console, counter.name) && !has_threshold) {
        report.add(source, "a stick counter needs a threshold, e.g. threshold=\"50%\"");
    } else if (!counterCanCount(loaded.console, counter.name, has_threshold)) {
        report.add(source, "\"" + counter.name + "\" is no control a " +
                               std::string(common::consoleInfo(loaded.console).name) +
                               " counter can count, so it stays at 0");
    }
    std::set<std::string> reported;
    for (const auto& background : loaded.backgrounds) {
        if (reported.count(background.name)) continue;
        if (counter.x >= background.width || counter.y >= background.height) {
            reported.insert(background.name);
            report.add(source, "starts outside the background \"" + background.name + "\"");
        }
    }
}

// Walks the document's elements of one kind beside the loaded ones; the
// loader keeps document order, so an element that does not match the next
// loaded one was left out.
template <class Element, class Matches, class Check>
void checkKind(const std::vector<DocumentElement>& sources, const std::string& tag,
               const std::vector<Element>& loaded, Matches matches, Check check, Report& report) {
    std::size_t next = 0;
    for (const auto& source : sources) {
        if (source.tag != tag) continue;
        if (next < loaded.size() && matches(loaded[next], source)) {
            check(loaded[next], source);
            ++next;
            continue;
        }
        const std::string reason = missingRequirement(source);
        report.add(source, "left out: " + (reason.empty() ? "its image is missing or cannot be loaded" : reason));
    }
}

template <class Element>
bool sameName(const Element& element, const DocumentElement& source) {
    if constexpr (requires { element.xname; }) {
        return element.xname == source.attribute("xname") &&
               element.yname == source.attribute("yname");
    } else {
        return element.name == source.attribute("name");
    }
}

template <class Element>
bool sameImageElement(const Element& element, const DocumentElement& source, const Skin& loaded) {
    return sameName(element, source) &&
           element.image == skin::imagePath(source.attribute("image"), loaded.dir) &&
           element.x == skin::toint(source.attribute("x")) &&
           element.y == skin::toint(source.attribute("y"));
}

void checkElements(const Skin& loaded, const std::vector<DocumentElement>& sources,
                   Report& report) {
    auto sameImage = [&](const auto& element, const DocumentElement& source) {
        return sameImageElement(element, source, loaded);
    };
    auto imageElementChecks = [&](const auto& element, const DocumentElement& source) {
        checkControlName(loaded, source, report);
        checkPlacement(loaded, element, source, report);
    };

    checkKind(
        sources, "background", loaded.backgrounds,
        [](const skin::Background& background, const DocumentElement& source) {
            return background.name == source.attribute("name");
        },
        [](const skin::Background&, const DocumentElement&) {}, report);
    checkKind(sources, "detail", loaded.details, sameImage,
              [&](const skin::Detail& detail, const DocumentElement& source) {
                  checkPlacement(loaded, detail, source, report);
              },
              report);
    checkKind(sources, "button", loaded.buttons, sameImage, imageElementChecks, report);
    checkKind(sources, "rangebutton", loaded.rangebuttons, sameImage,
              [&](const skin::Rangebutton& rangebutton, const DocumentElement& source) {
                  imageElementChecks(rangebutton, source);
                  if (!rangebutton._from && !rangebutton.to) {
                      report.add(source, "has neither from nor to, so it is never shown");
                  }
              },
              report);
    checkKind(sources, "stick", loaded.sticks, sameImage, imageElementChecks, report);
    checkKind(sources, "analog", loaded.analogs, sameImage, imageElementChecks, report);
    checkKind(
        sources, "counter", loaded.counters,
        [](const skin::Counter& counter, const DocumentElement& source) {
            return counter.name == source.attribute("name") &&
                   counter.x == skin::toint(source.attribute("x")) &&
                   counter.y == skin::toint(source.attribute("y"));
        },
        [&](const skin::Counter& counter, const DocumentElement& source) {
            checkCounter(loaded, counter, source, report);
        },
        report);
}

void checkBackgroundNames(const Skin& loaded, const std::vector<DocumentElement>& sources,
                          Report& report) {
    if (loaded.backgrounds.empty()) {
        report.addForDocument("no usable background, so the skin cannot be chosen");
    }
    std::set<std::string> seen;
    for (const auto& source : sources) {
        if (source.tag != "background" || !source.has("name")) continue;
        if (!seen.insert(source.attribute("name")).second) {
            report.add(source, "another background has the same name");
        }
    }
}

}  // namespace

std::string Finding::text() const {
    std::string out = file;
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ");
    if (!element.empty()) out.append(element).append(": ");
    return out.append(message);
}

std::vector<Finding> checkSkinDocument(const std::string& path, const skin::Skin* loaded) {
    Report report(path);
    const ParsedDocument document = readDocument(path);
    if (!document.error.empty()) {
        report.addForDocument(document.error);
        return report.take();
    }
    if (!loaded || !loaded->success) {
        report.addForDocument(rootProblem(document));
        return report.take();
    }
    checkBackgroundNames(*loaded, document.elements, report);
    checkElements(*loaded, document.elements, report);
    return report.take();
}

}  // namespace ostrel::checker
