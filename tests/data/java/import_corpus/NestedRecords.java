package corpus;

public class NestedRecords {
  record Point(int x, int y) {
    Point {
      if (x < 0) throw new IllegalArgumentException();
    }

    static Point origin() {
      return new Point(0, 0);
    }
  }

  record Named<T>(String name, T value) implements Comparable<Named<T>> {
    public int compareTo(Named<T> o) {
      return name.compareTo(o.name);
    }
  }

  private record Empty() {}

  Point at = Point.origin();

  int length() {
    return at.x() + at.y();
  }
}
