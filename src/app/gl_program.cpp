/*
 * Turns a pair of GLSL sources into a linked program: compile() makes each shader, build() links
 * them, and use() and uniform() work on the result. A GL context must be current for all of these
 * and for the destructor.
 */
#include "app/gl_program.h"

#include "platform/log.h"

namespace flurry::app {

namespace {
GLuint compile(const char* name, GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    Log::error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const char* name, const char* vertexSrc, const char* fragmentSrc) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSrc);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSrc);
  // Both stages are compiled before this test, so one build logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    Log::error(std::string("shader ") + name + " does not link: " + log);
    glDeleteProgram(program_);
    // Back to 0, so that the destructor does not delete the same name again.
    program_ = 0;
    return false;
  }
  return true;
}

void GlProgram::use() const { glUseProgram(program_); }
GLint GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace flurry::app
