#pragma once
// A linked GL program from vertex and fragment sources written in the common subset of GLSL 3.30
// and GLSL ES 3.00; only the version line differs between desktop and phones.
#include <string>
#include <unordered_map>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False, with the compiler's log in error, when either stage fails.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string* error);
    void Use() const;
    int Uniform(const char* name);
    unsigned name() const { return program_; }

    static const char* versionLine();

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};
