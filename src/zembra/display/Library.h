#pragma once

#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Image;
} // namespace engine

namespace zembra {

class Movie;

// A loaded animation library: makes new movies and still images by symbol name and frees its textures on dispose.
class Library {
public:
  virtual ~Library() = default;

  // Throws "No such id '<symbol>'", "This Library has been disposed", or "<symbol> is not a Movie" for an image.
  virtual std::shared_ptr<Movie> createMovie(const std::string& symbol) = 0;
  // Throws as createMovie, and "<symbol> is not an Image" for a movie.
  virtual std::shared_ptr<engine::Image> createImage(const std::string& symbol) = 0;
  virtual std::shared_ptr<engine::DisplayObject> createDisplayObject(const std::string& name) = 0;
  // Frees the atlas textures; a second call throws "This Library has been disposed".
  virtual void dispose() = 0;
};

} // namespace zembra
