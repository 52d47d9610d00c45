/*
 * Keeps the settings of a load and starts it: load wraps the bytes in a new Loader, which holds
 * this object, and submits it to an executor. The scale settings are read when that Loader is
 * constructed, so they must be set before load.
 */
#include "zembra/display/LibraryLoader.h"

#include "zembra/display/CreatorFactoryImpl.h"
#include "zembra/display/Loader.h"

namespace zembra {

namespace {
double engineContentScale = 1;
}

std::shared_ptr<LibraryLoader> LibraryLoader::create() {
  return std::shared_ptr<LibraryLoader>(new LibraryLoader());
}

std::shared_ptr<Future> LibraryLoader::loadBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> executor,
                                                 double scaleFactor) {
  auto loader = create();
  loader->setExecutor(std::move(executor)).setScaleFactor(scaleFactor);
  return loader->load(std::move(bytes));
}

std::shared_ptr<Future> LibraryLoader::load(std::vector<std::uint8_t> bytes) {
  auto loader = std::make_shared<Loader>(std::move(bytes), shared_from_this());
  auto executor = executor_ ? executor_ : Executor::create(1);
  // The task owns the loader, which nothing else here keeps once load returns.
  return executor->submit([loader](const std::shared_ptr<FutureTask>& future) { loader->load(future); });
}

LibraryLoader& LibraryLoader::setExecutor(std::shared_ptr<Executor> executor) {
  executor_ = std::move(executor);
  return *this;
}

LibraryLoader& LibraryLoader::setScaleFactor(double scaleFactor) {
  scaleFactor_ = scaleFactor;
  return *this;
}

CreatorFactory& LibraryLoader::creatorFactory() {
  // Made on first request and then kept, so loads started from the same object share one factory.
  if (!creatorFactory_)
    creatorFactory_ = std::make_unique<CreatorFactoryImpl>();
  return *creatorFactory_;
}

double LibraryLoader::contentScaleFactor() {
  return engineContentScale;
}

void LibraryLoader::setContentScaleFactor(double scale) {
  engineContentScale = scale;
}

} // namespace zembra
