#include "platform/render/shader_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sl {
namespace {

namespace fs = std::filesystem;

std::string FindValidator() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
        fs::path p = fs::path(dir) / "glslangValidator";
        if (fs::exists(p)) return p.string();
    }
    return {};
}

// Runs the validator on one file; returns its output and whether it accepted the shader.
bool Validate(const std::string& validator, const fs::path& file, std::string& output) {
    std::string cmd = "'" + validator + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return false;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) output += buf;
    return pclose(pipe) == 0;
}

// Every shader the renderer builds must compile as desktop GLSL 3.30 and as GLSL ES 3.00, so the
// Android back end can use the same sources.
TEST(ShaderCompileTest, EveryShaderCompilesForDesktopAndEs) {
    std::string validator = FindValidator();
    if (validator.empty()) GTEST_SKIP() << "glslangValidator not installed (Debian package glslang-tools)";
    fs::path dir = fs::temp_directory_path() / ("sl_shaders_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int checked = 0;
    for (ShaderDialect dialect : {ShaderDialect::Desktop330, ShaderDialect::Es300}) {
        for (const ShaderSource& s : AllShaderSources(dialect)) {
            std::string name = s.program + (dialect == ShaderDialect::Es300 ? ".es" : ".gl") +
                               (s.stage == ShaderStage::Vertex ? ".vert" : ".frag");
            fs::path file = dir / name;
            std::ofstream(file) << s.text;
            std::string output;
            EXPECT_TRUE(Validate(validator, file, output)) << name << ":\n" << output;
            ++checked;
        }
    }
    fs::remove_all(dir);
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace sl
