/*
 * Holds the settings window's texts, checks them and writes them back to the local parameter
 * store. load reads every field listed by settingsFields() into texts_ and copies the result into
 * old_. setText edits texts_, and changed compares texts_ with old_. save checks only the changed
 * fields with checkSettingText and stops at any refusal. Otherwise it writes every changed value
 * in one setParams call and, on success, copies them into old_. SettingsSaveResult::message turns
 * the refusals and failed keys into one text for the user.
 */
#include "shell/settings/settings_form.h"

#include <stdexcept>

#include "data/params/parameter_table.h"
#include "util/numbers.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::shell {
namespace {

// After trimming, one leading sign is allowed, followed by at least one digit and nothing else.
// For example " -12 " passes, while "+", "" and "1.5" fail; "+" and "" fail because start then
// equals the size.
bool isWholeNumber(std::string_view text) {
    const std::string value = trimmed(text);
    size_t start = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    if (start == value.size()) return false;
    for (size_t i = start; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9') return false;
    return true;
}

// An empty or all-blank text is accepted. Otherwise only unsigned digits pass, and at least one of
// them must be non-zero, so "0" and "000" are refused and "007" passes.
bool isCompanyNumber(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return true;
    if (!isWholeNumber(value) || value[0] == '-' || value[0] == '+') return false;
    return value.find_first_not_of('0') != std::string::npos;
}

// A static empty string lets text() and changed() return a reference for an absent key without
// returning a dangling temporary.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Refusals come first, one per line. Then a single line lists the failed keys, separated by
// spaces. The result is empty when both lists are empty.
std::string SettingsSaveResult::message() const {
    std::string text;
    for (const std::string& line : refused) text += (text.empty() ? "" : "\n") + line;
    if (!failedKeys.empty()) {
        if (!text.empty()) text += "\n";
        text += "Nisu snimljeni parametri:";
        for (const std::string& key : failedKeys) text += " " + key;
    }
    return text;
}

// Returns "" when the text is acceptable, otherwise a message naming the field's label. The length
// is counted in UTF-8 characters, not bytes, and is checked before the field's kind.
std::string checkSettingText(const SettingsField& field, std::string_view text) {
    const std::string label = "\"" + std::string(field.label) + "\"";
    if (utf8Length(text) > kMaxSettingLength)
        return "Vrijednost polja " + label + " je duža od " + std::to_string(kMaxSettingLength) + " znakova!";
    switch (field.check) {
        case FieldCheck::Text:
            return {};
        case FieldCheck::WholeNumber:
            return isWholeNumber(text) ? std::string() : "Vrijednost polja " + label + " mora biti cijeli broj!";
        case FieldCheck::CompanyNumber:
            return isCompanyNumber(text) ? std::string()
                                         : "Vrijednost polja " + label + " mora biti broj firme ili prazna!";
        case FieldCheck::Number:
            return tryParseAmount(text, false) ? std::string() : "Vrijednost polja " + label + " mora biti broj!";
    }
    // Reached only for a check value outside the listed enumerators; such a value is accepted.
    return {};
}

// Compares the trimmed, lower-cased text with "da", so " DA " counts as yes and any other text as
// no.
bool isYes(std::string_view text) { return utf8Lower(trimmed(text)) == "da"; }

// Fields with a createdWith value go through sgetParam with that default, and read-only fields go
// through getParam. old_ is then set equal to texts_, so right after loading nothing counts as
// changed.
void SettingsForm::load() {
    texts_.clear();
    for (const SettingsField& field : settingsFields()) {
        const std::string key(field.key);
        texts_[key] = field.createdWith ? parameters_.sgetParam(key, *field.createdWith) : parameters_.getParam(key);
    }
    old_ = texts_;
    loaded_ = true;
}

const std::string& SettingsForm::text(std::string_view key) const {
    auto found = texts_.find(key);
    return found == texts_.end() ? emptyText() : found->second;
}

// Unknown keys throw. A stray key could otherwise sit in texts_, but save would never write it,
// because save walks only settingsFields().
void SettingsForm::setText(std::string_view key, std::string text) {
    if (!findSettingsField(key)) throw std::invalid_argument("Nepoznata postavka: " + std::string(key));
    texts_[std::string(key)] = std::move(text);
}

// A key absent from either map compares as "", so a key missing from both counts as unchanged.
bool SettingsForm::changed(std::string_view key) const {
    auto old = old_.find(key);
    return text(key) != (old == old_.end() ? emptyText() : old->second);
}

bool SettingsForm::changed() const {
    for (const SettingsField& field : settingsFields())
        if (changed(field.key)) return true;
    return false;
}

// Unchanged fields are not checked, so an invalid value already stored survives a save. When
// setParams fails, old_ keeps its earlier values, so the same fields still count as changed and a
// retry writes them again.
SettingsSaveResult SettingsForm::save() {
    SettingsSaveResult result;
    for (const SettingsField& field : settingsFields()) {
        if (!changed(field.key)) continue;
        if (std::string problem = checkSettingText(field, text(field.key)); !problem.empty())
            result.refused.push_back(std::move(problem));
    }
    if (!result.refused.empty()) return result;
    // The changed settings are saved together or not at all.
    std::vector<std::pair<std::string, std::string>> values;
    for (const SettingsField& field : settingsFields())
        if (changed(field.key)) values.emplace_back(std::string(field.key), text(field.key));
    const bool saved = parameters_.setParams(values);
    for (const auto& [key, value] : values) {
        if (saved) {
            old_[key] = value;
            result.writtenKeys.push_back(key);
        } else {
            result.failedKeys.push_back(key);
        }
    }
    return result;
}

}  // namespace tarvo::shell
