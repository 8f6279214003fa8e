#ifndef VORN_EXPORT_H_
#define VORN_EXPORT_H_

// The library is built with hidden visibility; exactly the public entry
// points carry this mark (and a linker version script keeps the dynamic
// symbol table to them).
#define VORN_EXPORT __attribute__((visibility("default")))

#endif  // VORN_EXPORT_H_
