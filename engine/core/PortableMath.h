#pragma once

// Float elementary functions that give the same bits on every platform the game builds for.
// The C libraries disagree in the last bit (glibc and the browser build's libc do), and one
// bit is enough to make a seeded race go another way. These are evaluated in double from
// + - * / and sqrt only, so IEEE arithmetic fixes every result; they are accurate to well
// under one float ulp (nearly always the correctly rounded float).
//
// PortableMath.cpp also defines the C library's names for them (sinf, atan2f, powf, ...),
// so our code, header-only libraries and the physics library all use these.

namespace engine::portable {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float* sin, float* cos);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Log2(float x);
float Pow(float x, float y);
float Hypot(float x, float y);

}  // namespace engine::portable
