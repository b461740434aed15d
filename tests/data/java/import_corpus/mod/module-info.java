/** A module declaration is copied as it is. */
module corpus.mod {
  requires java.base;
}
