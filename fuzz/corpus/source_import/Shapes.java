package geo;

import java.util.*;

/** A shape. */
public abstract class Shape<T extends Number> extends Base implements Comparable<Shape<T>>, java.io.Serializable {
  private static final long serialVersionUID = 1L;
  protected int[] sides = {1, 2}, more;
  static { init(); }
  @Override public int compareTo(Shape<T> o) { return 0; }
  public abstract double area() throws IllegalStateException;
  public Shape(int n) { sides = new int[n]; }
  class Inner { int x; }
}
enum Colour { RED, GREEN }
