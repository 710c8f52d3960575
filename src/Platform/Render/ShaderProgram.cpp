/*
 * Compiles a vertex and a fragment body, links them into one GL program and answers uniform
 * lookups from a cache. Build has to succeed first, since Use and Uniform work on the program name
 * it stores; a failing step puts GL's log in the caller's error string and frees what was made so
 * far. A current GL context is needed, also when a built program is destroyed.
 */
#include "Platform/Render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace {
unsigned Compile(GLenum stage, const char* body, std::string* error) {
    // GLSL wants the version line ahead of other code, so it is joined here and a body must not
    // bring its own.
    std::string source = std::string(ShaderProgram::versionLine()) +
                         "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n" +
                         body;
    unsigned s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        int len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // With no log the length is 0; one zeroed char still makes log.data() a valid empty
        // string.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error)
            *error =
                std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

const char* ShaderProgram::versionLine() { return "#version 330 core\n"; }

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody, std::string* error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return false;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only flagged here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A location of -1, for a name the program does not use, is cached too; glUniform calls ignore
    // it.
    uniforms_.emplace(name, loc);
    return loc;
}
