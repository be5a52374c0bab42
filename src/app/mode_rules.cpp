/*
 * Works out which one recording command the options ask for, and refuses options that do not fit
 * it. The given commands are counted, the output is checked for those that need one, a preview
 * goes to its own rule list, and the other modes are tested against a table of bit masks. The
 * first broken rule ends the check with its error, so the order of the steps and of the table rows
 * decides which message the user sees.
 */
#include "mode_rules.h"

#include <string>

namespace ostrel::app {

namespace {

// One bit for each mode, so that a single mask can name several of them.
enum ModeBit : unsigned {
    RECORD = 1,
    REPLAY = 2,
    RENDER = 4,
    STATS = 8,
    TIMELINE = 16,
};

// An option that serves only some modes, and how the error names them.
struct OptionUse {
    OptionId option;
    unsigned modes;
    const char* needs;
};

// The mask decides and the text only explains, so a change to one needs the same change to the
// other. RENDER | TIMELINE is 4 | 16 = 20; under --stats the bit is 8, 8 & 20 is 0, and --output
// is refused.
constexpr OptionUse USES[] = {
    {OptionId::Output, RENDER | TIMELINE, "--render or --timeline"},
    {OptionId::Scale, RENDER, "--render"},
    {OptionId::Fps, RENDER | TIMELINE | STATS, "--render, --timeline or --stats"},
    {OptionId::Transparent, RENDER, "--render"},
    {OptionId::Loop, REPLAY, "--replay"},
    {OptionId::Skin, REPLAY | RENDER, "--replay or --render"},
    {OptionId::Background, REPLAY | RENDER, "--replay or --render"},
    {OptionId::Json, STATS, "--stats"},
    {OptionId::Width, TIMELINE, "--timeline"},
    {OptionId::From, STATS | TIMELINE, "--stats or --timeline"},
    {OptionId::To, STATS | TIMELINE, "--stats or --timeline"},
    {OptionId::FrameOffset, STATS | TIMELINE, "--stats or --timeline"},
};

struct ModeOption {
    OptionId option;
    RecordingMode mode;
    unsigned bit;
};

// Preview has bit 0, which matches no mask: its options are judged by previewRules() instead of
// USES.
constexpr ModeOption MODES[] = {
    {OptionId::Record, RecordingMode::Record, RECORD},
    {OptionId::Replay, RecordingMode::Replay, REPLAY},
    {OptionId::Render, RecordingMode::Render, RENDER},
    {OptionId::Stats, RecordingMode::Stats, STATS},
    {OptionId::Timeline, RecordingMode::Timeline, TIMELINE},
    {OptionId::Preview, RecordingMode::Preview, 0},
};

// A preview sheet has no recording: of the recording options it takes only
// its output, one background and a scale.
constexpr OptionId NOT_FOR_PREVIEW[] = {
    OptionId::Skin,  OptionId::Fps,  OptionId::Transparent, OptionId::Loop,        OptionId::Json,
    OptionId::Width, OptionId::From, OptionId::To,          OptionId::FrameOffset,
};

std::string longName(OptionId id) {
    return std::string("--") + optionRow(id).long_name;
}

common::Result<RecordingMode> previewRules(const GivenOptions& options, bool has_output) {
    if (!has_output) return {.error = "--preview needs --output SHEET.png"};
    for (const OptionId option : NOT_FOR_PREVIEW) {
        if (given(options, option))
            return {.error = longName(option) + " cannot be used with --preview"};
    }
    return common::success(RecordingMode::Preview);
}

}  // namespace

common::Result<RecordingMode> recordingMode(const GivenOptions& options, bool has_output) {
    const ModeOption* chosen = nullptr;
    int count = 0;
    for (const ModeOption& mode : MODES) {
        if (!given(options, mode.option)) continue;
        chosen = &mode;
        ++count;
    }
    if (count > 1) {
        return {.error =
                    "--record, --replay, --render, --stats, --timeline and --preview cannot be "
                    "combined"};
    }
    const RecordingMode mode = chosen ? chosen->mode : RecordingMode::None;
    if (mode == RecordingMode::Render && !has_output)
        return {.error = "--render needs --output OUT"};
    if (mode == RecordingMode::Timeline && !has_output) {
        return {.error = "--timeline needs --output OUT"};
    }
    // This must come before the loop below, which with bit 0 would refuse even the --output that a
    // preview needs.
    if (mode == RecordingMode::Preview) return previewRules(options, has_output);
    // Without a command the bit is 0 too, so a lone --fps ends in "--fps needs --render,
    // --timeline or --stats".
    const unsigned bit = chosen ? chosen->bit : 0;
    for (const OptionUse& use : USES) {
        if (given(options, use.option) && !(bit & use.modes))
            return {.error = longName(use.option) + " needs " + use.needs};
    }
    return common::success(mode);
}

}  // namespace ostrel::app
