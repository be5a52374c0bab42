/*
 * Loads one skin document with the skin loader and reports what its author would want to know:
 * controls the console does not send, elements reaching outside their backgrounds, unknown or
 * repeated background names, and images outside the skin's folder. checkSkinFile first turns the
 * loader's diagnostics into findings and stops there if loading failed. Otherwise it completes
 * SkinFacts and runs one check function for each concern. These read the shared facts and add to a
 * single Report, whose findings are moved out at the end.
 */
#include "skin_checker.h"

#include <SDL_ttf.h>

#include <optional>
#include <set>

#include "control_names.h"
#include "skin/placed_text.h"
#include "skin/skin.h"
#include "skin/skin_folder.h"

namespace ostrel::checker {

namespace {

using skin::Skin;

// Collects the findings of one document.
class Report final {
public:
    explicit Report(std::string file) : file_(std::move(file)) {}

    void add(int line, std::string element, std::string message) {
        findings_.push_back({file_, line, std::move(element), std::move(message)});
    }
    void addForDocument(std::string message) { add(0, "", std::move(message)); }
    // Moves the findings out, so it is to be called once, when the report is complete.
    std::vector<Finding> take() { return std::move(findings_); }

private:
    std::string file_;
    std::vector<Finding> findings_;
};

std::string label(const std::string& tag, const std::string& name) {
    return skin::elementLabel(tag, &name, nullptr);
}

// A rectangle in background pixels; sticks include their whole travel.
struct Extent {
    // Right and bottom lie one past the last pixel, so an element that fills a background has them
    // equal to its width and height.
    long long left, top, right, bottom;
};

// Widened before adding, as x near the largest int plus a width would overflow in int arithmetic.
Extent extentOf(const skin::ImageElement& element) {
    return {element.x, element.y, static_cast<long long>(element.x) + element.width,
            static_cast<long long>(element.y) + element.height};
}

// The position is the stick at rest and the range moves it both ways: x 100, width 20 and xrange
// 15 span 85 to 135.
Extent extentOf(const skin::Stick& stick) {
    return {static_cast<long long>(stick.x) - stick.xrange,
            static_cast<long long>(stick.y) - stick.yrange,
            static_cast<long long>(stick.x) + stick.width + stick.xrange,
            static_cast<long long>(stick.y) + stick.height + stick.yrange};
}

Extent boxOf(int x, int y, int width, int height) {
    return {x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height};
}

Extent extentOf(const skin::History& history) {
    return boxOf(history.x, history.y, history.width, history.height);
}

Extent extentOf(const skin::Trail& trail) {
    return boxOf(trail.x, trail.y, trail.width, trail.height);
}

// The readout's text at its widest value: the most negative for an axis.
Extent extentOf(const skin::Readout& readout) {
    // A trigger runs from 0 to 255. An axis is signed, and "-128" has a character more than "127".
    const int widest = readout.trigger ? 255 : -128;
    int width = 0;
    int height = 0;
    // Without a font the size stays 0 by 0, so the readout's corner alone is tested.
    if (readout.style.render_font) {
        TTF_SizeUTF8(readout.style.render_font.get(), readout.textFor(widest).c_str(), &width,
                     &height);
    }
    return boxOf(readout.x, readout.y, width, height);
}

// Touching the edge is allowed: on a background 640 wide, an element at x 600 fits with width 40
// and not with 41.
bool fitsIn(const Extent& extent, const skin::Background& background) {
    return extent.left >= 0 && extent.top >= 0 && extent.right <= background.width &&
           extent.bottom <= background.height;
}

std::string sizeOf(const skin::Background& background) {
    return std::to_string(background.width) + "x" + std::to_string(background.height);
}

// What every element is checked against, worked out once per skin so that
// checking stays linear in the number of elements.
struct SkinFacts {
    // A reference, so the loaded skin must outlive the facts.
    const Skin& loaded;
    // Filled after loading and before the element checks, which look up the names in target and
    // ignore here.
    std::set<std::string> background_names;
    // Lets checkRangebuttons keep quiet about bounds the loader has already complained of.
    std::set<int> lines_with_ignored_values;
};

template <class Element>
void checkBackgroundNames(const SkinFacts& facts, const Element& element, const std::string& where,
                          Report& report) {
    auto checkNames = [&](const skin::NameList& names, const char* attribute) {
        for (const auto& name : names) {
            if (facts.background_names.count(name)) continue;
            report.add(element.line, where,
                       std::string(attribute) + " names \"" + name +
                           "\", which is no background of this skin");
        }
    };
    // The target list is optional and may be dereferenced only when present, while the ignore list
    // is always there and may be empty.
    if (element.targets) checkNames(*element.targets, "target");
    checkNames(element.ignores, "ignore");
}

// Backgrounds of one name are treated alike: one finding per name.
template <class Element>
void checkPlacement(const SkinFacts& facts, const Element& element, const std::string& where,
                    Report& report) {
    checkBackgroundNames(facts, element, where, report);
    std::set<std::string> reported;
    for (const auto& background : facts.loaded.backgrounds) {
        // Backgrounds on which the element is not enabled are passed over, so it may reach outside
        // those without a finding.
        if (!element.enabled(background.name) || reported.count(background.name)) continue;
        // A name is marked only when the element does not fit. Of two backgrounds with one name
        // but different sizes, the second is therefore still tested after the first has passed.
        if (fitsIn(extentOf(element), background)) continue;
        reported.insert(background.name);
        report.add(element.line, where,
                   "reaches outside the background \"" + background.name + "\" (" +
                       sizeOf(background) + ")");
    }
}

void reportNeverSent(const SkinFacts& facts, int line, const std::string& where,
                     const std::string& control, Report& report) {
    report.add(line, where,
               "\"" + control + "\" is never sent by a " +
                   std::string(common::consoleInfo(facts.loaded.console).name) +
                   " controller, so this element never moves");
}

void checkButtons(const SkinFacts& facts, Report& report) {
    for (const skin::Button& button : facts.loaded.buttons) {
        const std::string where = label("button", button.name);
        // A wrong name does not end the check: placement is tested as well, so one button can give
        // both findings.
        if (!common::isButtonName(facts.loaded.console, button.name)) {
            reportNeverSent(facts, button.line, where, button.name, report);
        }
        checkPlacement(facts, button, where, report);
    }
}

void checkRangebuttons(const SkinFacts& facts, Report& report) {
    for (const skin::Rangebutton& rangebutton : facts.loaded.rangebuttons) {
        const std::string where = label("rangebutton", rangebutton.name);
        // A bound that was written but not understood is reported as such.
        if (!rangebutton.from && !rangebutton.to &&
            !facts.lines_with_ignored_values.count(rangebutton.line)) {
            report.add(rangebutton.line, where, "has neither from nor to, so it is never shown");
        }
        // On a console that feeds no rangebuttons this reports each of them, even one named after
        // a real axis.
        if (!feedsRangebutton(facts.loaded.console, rangebutton.name)) {
            reportNeverSent(facts, rangebutton.line, where, rangebutton.name, report);
        }
        checkPlacement(facts, rangebutton, where, report);
    }
}

void checkSticks(const SkinFacts& facts, Report& report) {
    for (const skin::Stick& stick : facts.loaded.sticks) {
        const std::string where = label("stick", stick.xname + "/" + stick.yname);
        // The axes are tested one by one, so a stick with two wrong names gets two findings, each
        // naming the axis at fault.
        for (const std::string* axis : {&stick.xname, &stick.yname}) {
            if (!common::isAxisName(facts.loaded.console, *axis)) {
                reportNeverSent(facts, stick.line, where, *axis, report);
            }
        }
        checkPlacement(facts, stick, where, report);
    }
}

void checkAnalogs(const SkinFacts& facts, Report& report) {
    for (const skin::Analog& analog : facts.loaded.analogs) {
        const std::string where = label("analog", analog.name);
        // Only trigger names feed an analog, so one named after a stick axis is reported here.
        if (!feedsAnalog(facts.loaded.console, analog.name)) {
            reportNeverSent(facts, analog.line, where, analog.name, report);
        }
        checkPlacement(facts, analog, where, report);
    }
}

void checkDetails(const SkinFacts& facts, Report& report) {
    for (const skin::Detail& detail : facts.loaded.details) {
        // A detail is checked against no control name, so its placement and background names are
        // all there is to test.
        checkPlacement(facts, detail, label("detail", detail.name), report);
    }
}

// The text a counter shows once it has counted into the thousands.
std::string widestCounterText(const skin::Counter& counter) {
    return counter.prefix + "9999" + counter.suffix;
}

// The counter's text box in background pixels; its corner alone when it
// draws no text.
Extent counterExtent(const skin::Counter& counter) {
    int width = 0;
    int height = 0;
    if (counter.render_font) {
        // Measured with the prefix and suffix, as they are drawn in the same text: a prefix "A: "
        // makes the measured text "A: 9999".
        TTF_SizeUTF8(counter.render_font.get(), widestCounterText(counter).c_str(), &width,
                     &height);
    }
    return {counter.x, counter.y, static_cast<long long>(counter.x) + width,
            static_cast<long long>(counter.y) + height};
}

// Takes the place of checkPlacement for counters: each background is tested, with no target or
// ignore list, and two different faults are told apart.
void checkCounterPlacement(const SkinFacts& facts, const skin::Counter& counter,
                           const std::string& where, Report& report) {
    const Extent extent = counterExtent(counter);
    std::set<std::string> reported;
    for (const auto& background : facts.loaded.backgrounds) {
        if (reported.count(background.name)) continue;
        // Tested before the text, so that one background gives one finding. On a background 400
        // wide, a counter at x 400 starts outside, while one at x 380 with text 60 wide starts
        // inside and runs off at 440.
        if (counter.x >= background.width || counter.y >= background.height) {
            reported.insert(background.name);
            report.add(counter.line, where,
                       "starts outside the background \"" + background.name + "\"");
        } else if (!fitsIn(extent, background)) {
            reported.insert(background.name);
            report.add(counter.line, where,
                       "its text (\"" + widestCounterText(counter) +
                           "\") runs off the background \"" + background.name + "\" (" +
                           sizeOf(background) + ")");
        }
    }
}

void checkCounters(const SkinFacts& facts, Report& report) {
    const common::Console console = facts.loaded.console;
    for (const skin::Counter& counter : facts.loaded.counters) {
        const std::string where = label("counter", counter.name);
        const bool has_threshold = counter.threshold.has_value();
        // Comes first because counterCanCount refuses this case too, and its message would call a
        // real stick direction no control instead of asking for the threshold.
        if (isStickCounterName(console, counter.name) && !has_threshold) {
            report.add(counter.line, where,
                       "a stick counter needs a threshold, e.g. threshold=\"50%\"");
        } else if (!counterCanCount(console, counter.name, has_threshold)) {
            report.add(counter.line, where,
                       "\"" + counter.name + "\" is no control a " +
                           std::string(common::consoleInfo(console).name) +
                           " counter can count, so it stays at 0");
        }
        checkCounterPlacement(facts, counter, where, report);
    }
}

void checkHistories(const SkinFacts& facts, Report& report) {
    for (const skin::History& history : facts.loaded.histories) {
        const std::string where = "history";
        checkPlacement(facts, history, where, report);
        // Multiplied as long long so that large values cannot overflow. Twelve rows of 20 pixels
        // need 240, so with a height of 200 the lowest two are cut.
        const long long needed = static_cast<long long>(history.rows) * history.rowHeight();
        // Without a font the row test is skipped, though the history's box was still tested above.
        if (history.style.render_font && needed > history.height) {
            report.add(history.line, where,
                       std::to_string(history.rows) + " rows of size " +
                           std::to_string(history.style.size) + " need " + std::to_string(needed) +
                           " pixels, but height is " + std::to_string(history.height) +
                           ", so the lowest rows are cut");
        }
    }
}

void checkReadouts(const SkinFacts& facts, Report& report) {
    const common::Console console = facts.loaded.console;
    for (const skin::Readout& readout : facts.loaded.readouts) {
        const std::string where = label("readout", readout.name);
        // Axes and triggers both count here whatever the console, whereas feedsRangebutton first
        // asks whether the console feeds rangebuttons at all.
        if (!common::isAxisName(console, readout.name) &&
            !common::isTriggerName(console, readout.name)) {
            report.add(readout.line, where,
                       "\"" + readout.name + "\" is no stick axis or trigger of a " +
                           std::string(common::consoleInfo(console).name) +
                           " controller, so the readout stays at 0");
        }
        checkPlacement(facts, readout, where, report);
    }
}

void checkTrails(const SkinFacts& facts, Report& report) {
    const common::ConsoleInfo& info = common::consoleInfo(facts.loaded.console);
    for (const skin::Trail& trail : facts.loaded.trails) {
        const std::string where = label("trail", trail.xname + "/" + trail.yname);
        bool is_stick = false;
        for (const common::StickBytes& stick : info.sticks) {
            // Both names must belong to the same stick in the right order: the x of one stick with
            // the y of another does not match, nor do x and y swapped. An earlier match is kept
            // while the loop goes on.
            is_stick = is_stick || (stick.x.name == trail.xname && stick.y.name == trail.yname);
        }
        if (!is_stick) {
            report.add(trail.line, where,
                       "\"" + trail.xname + "\" and \"" + trail.yname +
                           "\" are not the x and y of one " + std::string(info.name) +
                           " stick, so the trail is never drawn");
        }
        checkPlacement(facts, trail, where, report);
    }
}

void checkBackgrounds(const SkinFacts& facts, Report& report) {
    if (facts.loaded.backgrounds.empty()) {
        // The function goes on after this, as the loop below has nothing to do when the list is
        // empty.
        report.addForDocument("no usable background, so the skin cannot be chosen");
    }
    std::set<std::string> seen;
    for (const skin::Background& background : facts.loaded.backgrounds) {
        // insert gives false for a name already in the set, so the first holder of a name is not
        // reported and each later one is: three alike give two findings.
        if (seen.insert(background.name).second) continue;
        report.add(background.line, label("background", background.name),
                   "another background has the same name");
    }
}

void reportImageOutside(const SkinFacts& facts, int line, const std::string& where,
                        const std::string& image, Report& report) {
    // Tested against the folder of the skin as it was loaded.
    if (skin::liesInsideFolder(image, facts.loaded.dir)) return;
    report.add(line, where,
               "its image " + image +
                   " lies outside the skin's folder (by its path or a link), so the browser "
                   "source will not show it");
}

// Works for element types with a name and an image. Sticks carry two axis names instead of one, so
// checkImagesInsideFolder handles them in its own loop.
template <class Element>
void checkNamedImagesInsideFolder(const SkinFacts& facts, const std::vector<Element>& elements,
                                  const char* tag, Report& report) {
    for (const Element& element : elements) {
        reportImageOutside(facts, element.line, label(tag, element.name), element.image, report);
    }
}

// The browser source sends only files inside the skin's folder; the window
// draws the others, so nothing else would tell the author.
void checkImagesInsideFolder(const SkinFacts& facts, Report& report) {
    const Skin& loaded = facts.loaded;
    checkNamedImagesInsideFolder(facts, loaded.backgrounds, "background", report);
    checkNamedImagesInsideFolder(facts, loaded.details, "detail", report);
    checkNamedImagesInsideFolder(facts, loaded.buttons, "button", report);
    checkNamedImagesInsideFolder(facts, loaded.rangebuttons, "rangebutton", report);
    checkNamedImagesInsideFolder(facts, loaded.analogs, "analog", report);
    for (const skin::Stick& stick : loaded.sticks) {
        reportImageOutside(facts, stick.line, label("stick", stick.xname + "/" + stick.yname),
                           stick.image, report);
    }
}

// The loader's own word on the document: warnings, elements left out and
// values ignored.
void addDiagnostics(const std::vector<skin::Diagnostic>& diagnostics, SkinFacts& facts,
                    Report& report) {
    for (const skin::Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.kind == skin::Diagnostic::Kind::ignored) {
            // Kept by line number, the key that a diagnostic and a loaded element have in common.
            facts.lines_with_ignored_values.insert(diagnostic.line);
        }
        report.add(diagnostic.line, diagnostic.element, skin::diagnosticMessage(diagnostic));
    }
}

}  // namespace

std::string Finding::text() const {
    return skin::placedText(file, line, element, message);
}

std::vector<Finding> checkSkinFile(const std::string& path, const std::string& program_dir,
                                   skin::FontCache& fonts) {
    Report report(path);
    // Gathered in a list first, because the facts that addDiagnostics fills refer to the skin,
    // which is complete only when its constructor returns.
    std::vector<skin::Diagnostic> diagnostics;
    const Skin loaded(path, program_dir, fonts, [&](const skin::Diagnostic& diagnostic) {
        diagnostics.push_back(diagnostic);
    });
    SkinFacts facts{loaded, {}, {}};
    addDiagnostics(diagnostics, facts, report);
    // After a failed load the loader's own diagnostics are the whole report, and none of the
    // checks below look at the skin.
    if (!loaded.success) return report.take();
    // Has to come before the checks, or every name in a target or ignore list would be reported as
    // unknown.
    for (const skin::Background& background : loaded.backgrounds) {
        facts.background_names.insert(background.name);
    }
    // For findings on the same line the order of these calls is also the order of printing, since
    // runSkinCheck sorts stably by file and line.
    checkBackgrounds(facts, report);
    checkDetails(facts, report);
    checkButtons(facts, report);
    checkRangebuttons(facts, report);
    checkSticks(facts, report);
    checkAnalogs(facts, report);
    checkCounters(facts, report);
    checkHistories(facts, report);
    checkReadouts(facts, report);
    checkTrails(facts, report);
    checkImagesInsideFolder(facts, report);
    return report.take();
}

}  // namespace ostrel::checker
