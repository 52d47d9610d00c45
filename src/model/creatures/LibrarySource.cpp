/*
 * Holds the installed source as a plain pointer; nothing here deletes it.
 */
#include "model/creatures/LibrarySource.h"

namespace {

LibrarySource* installed = nullptr;

} // namespace

LibrarySource* LibrarySource::current() {
  return installed;
}

void LibrarySource::setCurrent(LibrarySource* source) {
  installed = source;
}
