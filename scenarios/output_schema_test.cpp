// Every subcommand's JSON holds to the one vocabulary written down in
// docs/vantorix-output.schema.json (read by python3-jsonschema, which
// refuses any key the schema does not name), and every key the README's
// Scripting section names is one of the schema's.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"
#include "test_support/text_lines.h"

namespace {

const std::string schema_path = std::string(VANTORIX_SOURCE) + "/docs/vantorix-output.schema.json";

// Validates each file (one document, or JSON lines with "lines:" before its
// name); prints "OK name" or "BAD name: why".
const char* validate = R"py(
import json, sys
from jsonschema import Draft202012Validator
schema = json.load(open(sys.argv[1]))
Draft202012Validator.check_schema(schema)
validator = Draft202012Validator(schema)
for name in sys.argv[2:]:
    lines = name.startswith("lines:")
    path = name[6:] if lines else name
    text = open(path).read()
    documents = [json.loads(l) for l in text.splitlines()] if lines else [json.loads(text)]
    errors = [e for d in documents for e in validator.iter_errors(d)]
    print("OK " + name if documents and not errors else "BAD %s: %s" % (name, errors[0].message if errors else "empty"))
)py";

}  // namespace

TEST(OutputSchema, EverySubcommandsJsonHoldsToTheSchema) {
    ScratchFolder folder("vantorix-schema-");
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"design-pyramidal", {"design", "pyramidal", "-f", "10", "-g", "20"}},
        {"design-e", {"design", "e-sectoral", "-f", "10", "-g", "15"}},
        {"design-h-inches", {"design", "h-sectoral", "-f", "10", "-g", "15", "-u", "in"}},
        {"design-conical", {"design", "conical", "-f", "10", "-g", "20"}},
        {"design-custom", {"design", "pyramidal", "-f", "12", "-g", "25", "-w", "WR75"}},
        {"design-beamwidth", {"design", "pyramidal", "-f", "10", "--beamwidth", "40"}},
        {"analyse-pyramidal", {"analyse", "pyramidal", "-f", "10", "-w", "16", "--mouth", "100x80", "-l", "150"}},
        {"analyse-conical", {"analyse", "conical", "-f", "10", "-d", "100", "-t", "20", "-l", "100"}},
        {"sweep", {"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "6", "--to", "9", "--step", "1"}},
        {"feed", {"feed", "-f", "10", "--dish-diameter", "600", "--f-over-d", "0.4"}},
        {"feed-offset", {"feed", "-f", "10", "--dish-diameter", "600x550", "--focal-length", "450"}},
        {"feed-whole-dish", {"feed", "-f", "10.368", "--dish-diameter", "23.62", "--f-over-d", "0.4", "--units", "in",
                             "--surface-rms", "0.02", "--struts", "3", "--strut-width", "0.4", "--s11-db", "-15",
                             "--elevation", "30", "--lna-noise-figure", "1.5", "--solar-flux", "100"}},
        {"verify-coarse", {"verify", "pyramidal", "-f", "10", "-g", "12", "--mesh", "coarse"}},  // a few seconds of openEMS
        {"verify-choke-coarse", {"verify", "choke", "-f", "10.368", "--mesh", "coarse", "--threads", "2", "-u", "in"}},
        {"verify-choke-probe-coarse", {"verify", "choke", "-f", "10.368", "--mesh", "coarse", "--threads", "2", "--feed",
                                       "probe", "--from", "10.3", "--to", "10.4", "--step", "0.1"}},  // half a minute
        {"feed-full-wave", {"feed", "-f", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "pyramidal",
                            "--full-wave", "--max-runs", "2", "--units", "in"}},
    };
    std::vector<std::string> command = {"/usr/bin/python3", "-c", validate, schema_path};
    for (const auto& [name, arguments] : runs) {
        std::vector<std::string> with_json = arguments;
        with_json.insert(with_json.end(), {"--format", "json"});
        const ProgramRun run = run_program("", with_json);
        ASSERT_TRUE(run.status == 0 || run.status == 4) << name << ": " << run.err;
        // The choke's --feed probe is run by its probe model, not its port.
        if (name == "verify-choke-probe-coarse") {
            EXPECT_NE(run.out.find("\"s11_model\": \"the whole probe model (a half)\""), std::string::npos) << run.out;
        }
        const std::string file = folder.file(name + ".json");
        std::ofstream(file) << run.out;
        command.push_back(file);
    }
    const ProgramRun batch = run_program("10,20\n10.368,15,WG16\n", {"design", "pyramidal", "--batch", "-", "--format", "json"});
    std::ofstream(folder.file("batch.jsonl")) << batch.out;
    command.push_back("lines:" + folder.file("batch.jsonl"));
    const CommandRun checked = run_command(command);
    ASSERT_EQ(checked.status, 0) << checked.out_and_err;
    for (const std::string& line : lines_of(checked.out)) EXPECT_TRUE(line.starts_with("OK ")) << line;
    EXPECT_EQ(lines_of(checked.out).size(), runs.size() + 1);
}

TEST(OutputSchema, TheReadmesKeysAreTheSchemas) {
    const std::string schema = file_text(schema_path), readme = file_text(std::string(VANTORIX_SOURCE) + "/README.md");
    ASSERT_FALSE(schema.empty());
    const std::size_t start = readme.find("## Scripting"), end = readme.find("\n## ", start + 3);
    ASSERT_NE(start, std::string::npos);
    const std::string section = readme.substr(start, end - start);
    // Every `key_with_unit` in backticks.
    std::set<std::string> keys;
    for (std::size_t at = section.find('`'); at != std::string::npos; at = section.find('`', at + 1)) {
        const std::size_t close = section.find('`', at + 1);
        if (close == std::string::npos) break;
        const std::string word = section.substr(at + 1, close - at - 1);
        at = close;
        if (word.empty() || word[0] == '_' || word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            continue;
        for (const char* unit : {"_mm", "_in", "_deg", "_db", "_ghz"})
            if (word.ends_with(unit)) keys.insert(word);
    }
    EXPECT_GT(keys.size(), 10u);
    for (const std::string& key : keys) EXPECT_NE(schema.find("\"" + key + "\""), std::string::npos) << key;
}
