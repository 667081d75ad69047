#pragma once
// A linked GL shader program with its uniforms looked up by name.
#include <string>

#include "app/gl.h"

namespace flurry::app {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; on failure logs the compiler's message and returns false.
  bool build(const char* name, const char* vertexSrc, const char* fragmentSrc);
  void use() const;
  /// Location of a uniform (−1 when the compiler dropped it).
  GLint uniform(const char* name) const;
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace flurry::app
