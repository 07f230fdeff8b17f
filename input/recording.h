// Input recordings (".VKR"): a headerless list of 8-byte little-endian records (frame number,
// held mask from that frame on), one per change, in strictly increasing frame order. The keyboard
// writes one per run, named after the start time; --replay plays one back. Layout: docs/input.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "input/buttons.h"

namespace vk {

inline constexpr std::size_t RECORD_SIZE = 8;

// The largest recording --replay accepts: 2 Mi records, hours of play even with a mask that
// changes on every poll. A larger file is refused before any of it is read.
inline constexpr std::size_t MAX_RECORDING_SIZE = std::size_t{16} << 20;

// The build's pattern filled with the asctime-style text of the given local time, colons turned
// into apostrophes: "Input Record 2X Sun Dec 13 09'02'28 2026.VKR". The day has two digits. A copy
// number above 1 follows the time: "Input Record 2X Sun Dec 13 09'02'28 2026 (2).VKR".
std::string recordingFileName(const std::tm& localTime, int copy = 1);

// How many runs started in one second get a recording of their own.
inline constexpr int MAX_RECORDING_COPIES = 99;

// Creates the recording file of a run started at localTime in folder, never opening an existing
// file: the first of copies 1, 2, ... MAX_RECORDING_COPIES that does not exist yet. Sets path to
// the name created (or last tried). nullptr when none can be created; the reason is reported
// (core/problem_report.h) and the run goes on unrecorded.
std::FILE* createRecordingFile(const std::filesystem::path& folder, const std::tm& localTime,
                               std::string& path);

// Appends one record. False when the write fails.
bool writeRecord(std::FILE* file, std::uint32_t frame, Buttons mask);

// Reads a recording file for replay and checks it with checkRecording. False, with a reason, when
// the file cannot be read, is larger than MAX_RECORDING_SIZE or the check fails.
bool readRecordingFile(const std::filesystem::path& path, std::vector<std::uint8_t>& data,
                       std::string& error);

// Checks the bytes of a recording. False, with a reason naming the file by name, when they are
// empty, their size is not a multiple of 8 or their frame numbers do not increase strictly.
bool checkRecording(const std::uint8_t* data, std::size_t size, const std::string& name,
                    std::string& error);

}  // namespace vk
