package corpus;

public sealed abstract class SealedShapes permits SealedShapes.Circle, SealedShapes.Square {
  abstract double area();

  static final class Circle extends SealedShapes {
    double r;

    double area() {
      return Math.PI * r * r;
    }
  }

  static non-sealed class Square extends SealedShapes {
    double s;

    double area() {
      return s * s;
    }
  }
}
