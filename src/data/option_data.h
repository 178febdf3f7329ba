// The options record of the process and its file, options.xml: an XML property list
// in the options folder of the work folder.
#pragma once

#include "data/option_config.h"

class OptionData {
public:
    /// The one options record; written on the GUI thread only.
    static OptionConfig data_;

    /// Puts the defaults into data_ (creating the default export folders), then lays
    /// the options file over them. Always true.
    static bool Init();
    /// Defaults: ask for a folder, offer to open it, AskMe, and the eleven folders
    /// under the data folder, each created when missing. apply_all_rule is untouched.
    static void SetOptionConfigDefault();
    /// Reads the options file over data_: missing or wrongly typed yes/no options and
    /// copy rule keep their values, a missing, wrongly typed or not UTF-8 folder becomes
    /// empty; a missing, empty or unparsable file changes nothing.
    static void FillOptionConfigFromFile();
    /// Writes the fourteen saved entries of data_ to the options file, replacing it as a
    /// whole (never half-written). Returns whether the file was written.
    static bool SaveOptionConfigToFile();
};
